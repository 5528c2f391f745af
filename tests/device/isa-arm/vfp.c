/* Floating point in VFP registers: with -mfpu=vfp the compiler uses them even for the
   soft-float calling convention (-mfloat-abi=softfp). */
float scale(float a, float b) { return a * b + 1.0f; }
