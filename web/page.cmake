# After the browser program's link (cmake -P, from web/web.cmake): names the packed data by its
# own hash and writes the page with the version and the downloads' sizes, into DIR.
# The packager names its data with a random UUID (only a preload cache, not used here, reads
# it); one made from the data itself keeps two builds of the same sources byte for byte alike.
file(SHA256 ${DIR}/fulcrumfrenzy.data hash)
string(REGEX REPLACE "^(........)(....)(....)(....)(............).*$" "\\1-\\2-\\3-\\4-\\5" uuid
       "${hash}")
file(READ ${DIR}/fulcrumfrenzy.js script)
string(REGEX REPLACE "\"package_uuid\":\"[0-9a-f-]*\"" "\"package_uuid\":\"${uuid}\"" script
       "${script}")
string(FIND "${script}" "\"package_uuid\":\"${uuid}\"" found)
if(found EQUAL -1)
  message(FATAL_ERROR "web/page.cmake: the data's UUID was not found in the script")
endif()
# The packager also keeps the data's path as the link saw it; its bare name (what the page
# fetches) keeps the folder the build ran in out of the script.
string(REGEX REPLACE "var PACKAGE_NAME=\"[^\"]*/fulcrumfrenzy.data\"" "var PACKAGE_NAME=\"fulcrumfrenzy.data\""
       script "${script}")
file(WRITE ${DIR}/fulcrumfrenzy.js "${script}")

# What the page downloads, with the sizes its progress line counts against.
set(downloads "")
foreach(f fulcrumfrenzy.js fulcrumfrenzy.wasm fulcrumfrenzy.data)
  file(SIZE ${DIR}/${f} size)
  if(downloads)
    string(APPEND downloads ", ")
  endif()
  string(APPEND downloads "['${f}', ${size}]")
endforeach()
file(READ ${SOURCE}/web/index.html page)
string(REPLACE "@FF_VERSION@" "${VERSION}" page "${page}")
string(REPLACE "@FF_DOWNLOADS@" "[${downloads}]" page "${page}")
file(WRITE ${DIR}/index.html "${page}")
configure_file(${SOURCE}/data/icons/fulcrumfrenzy-48.png ${DIR}/icon.png COPYONLY)
