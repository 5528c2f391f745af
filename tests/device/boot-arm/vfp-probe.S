@ One VFP instruction, then exit(0): on a processor without VFP, or a kernel that keeps VFP
@ off, the instruction traps and the process dies of SIGILL instead.
	.arch armv5te
	.fpu vfp
	.global _start
_start:
	vmov	s0, r0
	mov	r0, #0
	mov	r7, #1		@ exit
	svc	#0
