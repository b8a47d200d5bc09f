/* Calls a compiler helper the SDK layer does not provide (__powidf2): linking it must fail. */
double raise(double x, int n) { return __builtin_powi(x, n); }
