// The numeric built-in functions: thin layers over the C library's double
// precision functions, with the language's own rounding, absolute value,
// arc cosine, maximum and minimum.
#include <cmath>

extern "C" {

double RuntimeASin(double x) { return asin(x); }
double RuntimeATan(double x) { return atan(x); }
double RuntimeCos(double x) { return cos(x); }
double RuntimeExp(double x) { return exp(x); }
double RuntimeLog(double x) { return log(x); }
double RuntimeSin(double x) { return sin(x); }
double RuntimeSqrt(double x) { return sqrt(x); }
double RuntimeTan(double x) { return tan(x); }
double RuntimeCeil(double x) { return ceil(x); }
double RuntimeFloor(double x) { return floor(x); }
double RuntimeATan2(double y, double x) { return atan2(y, x); }
double RuntimePow(double x, double y) { return pow(x, y); }

// Outside -1 to 1 a quiet NaN; otherwise 2 atan(sqrt((1 - x) / (1 + x))),
// which gives pi for -1.
double RuntimeACos(double x) {
  if (x < -1 || x > 1) return NAN;
  if (x == -1) return M_PI;
  return 2 * atan(sqrt((1 - x) / (1 + x)));
}

// Halves round up: -2.5 gives -2.
double RuntimeRound(double x) { return floor(x + 0.5); }
double RuntimeAbs(double x) { return x < 0 ? -x : x; }
double RuntimeMax(double a, double b) { return a > b ? a : b; }
double RuntimeMin(double a, double b) { return a < b ? a : b; }

}  // extern "C"
