# Run by cpack on the package's staging tree, before it is packed.
file(GLOB_RECURSE programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/libexec/fulcrumfrenzy/*)
if(NOT programs)
  message(FATAL_ERROR "no programs in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
execute_process(COMMAND ${CPACK_FF_STRIP} --remove-section=.comment --remove-section=.note
                        --strip-unneeded ${programs}
                COMMAND_ERROR_IS_FATAL ANY)
file(GLOB licences ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/fulcrumfrenzy/LICENSE)
file(REMOVE ${licences})
