// The math and character builtins: the C math library on reals, the integer
// magnitudes and case mappings, the character classes of the "C" locale, and
// the C runtime's random numbers. Reals and integers never convert into each
// other here: the wrong one answers "Z".
//
// The character functions are defined by C from -1 to 255 only; outside that
// range the classes answer false and the case mappings keep the value.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "builtins/args.h"
#include "builtins/bltn.h"
#include "values/ntgr.h"

namespace {

using MathOne = double (*)(double);
using MathTwo = double (*)(double, double);
using MathTest = int (*)(int);

template <MathOne f>
Hand mathreal(Node* const* a) {
  double x;
  if (!argsdubl(a[0], x)) return argsnone();
  return argsreal(f(x));
}

template <MathTwo f>
Hand mathpair(Node* const* a) {
  double x, y;
  if (!argsdubl(a[0], x) || !argsdubl(a[1], y)) return argsnone();
  return argsreal(f(x, y));
}

Hand mathldex(Node* const* a) {
  double x;
  int64_t e;
  if (!argsdubl(a[0], x) || !argsntgr(a[1], e)) return argsnone();
  return argsreal(std::ldexp(x, static_cast<int>(e)));
}

// The exponent goes to the address as a 32-bit int.
Hand mathfrxp(Node* const* a) {
  double x;
  void* p;
  if (!argsdubl(a[0], x) || !argsaddr(a[1], p)) return argsnone();
  int e;
  double fraction = std::frexp(x, &e);
  int32_t out = e;
  std::memcpy(p, &out, sizeof out);
  return argsreal(fraction);
}

// The integral part goes to the address as an 8-byte double.
Hand mathmodf(Node* const* a) {
  double x;
  void* p;
  if (!argsdubl(a[0], x) || !argsaddr(a[1], p)) return argsnone();
  double whole;
  double fraction = std::modf(x, &whole);
  std::memcpy(p, &whole, sizeof whole);
  return argsreal(fraction);
}

// The magnitude of the 64-bit value; the most negative value stays as it is.
Hand mathabso(Node* const* a) {
  int64_t v;
  if (!argsntgr(a[0], v)) return argsnone();
  uint64_t u = static_cast<uint64_t>(v);
  return ntgrfrom(static_cast<int64_t>(v < 0 ? 0 - u : u));
}

// labs of a 32-bit long: the low 32 bits, their magnitude, sign-extended.
Hand mathlabs(Node* const* a) {
  int64_t v;
  if (!argsntgr(a[0], v)) return argsnone();
  uint32_t low = static_cast<uint32_t>(v);
  if (static_cast<int32_t>(low) < 0) low = 0 - low;
  return ntgrfrom(static_cast<int32_t>(low));
}

Hand mathasci(Node* const* a) {
  int64_t v;
  if (!argsntgr(a[0], v)) return argsnone();
  return ntgrfrom(v & 127);
}

// The low 32 bits as a C int, when the character functions are defined on it.
bool mathchar(Node* n, int& c, bool& defined) {
  int64_t v;
  if (!argsntgr(n, v)) return false;
  c = static_cast<int32_t>(static_cast<uint32_t>(v));
  defined = c >= -1 && c <= 255;
  return true;
}

template <MathTest f>
Hand mathcase(Node* const* a) {
  int c;
  bool defined;
  if (!mathchar(a[0], c, defined)) return argsnone();
  return ntgrfrom(defined ? f(c) : c);
}

template <MathTest f>
Hand mathtest(Node* const* a) {
  int c;
  bool defined;
  if (!mathchar(a[0], c, defined)) return argsnone();
  return argstruth(defined && f(c) != 0);
}

Hand mathisas(Node* const* a) {
  int64_t v;
  if (!argsntgr(a[0], v)) return argsnone();
  return argstruth(static_cast<uint32_t>(v) < 128);
}

Hand mathrand(Node* const*) { return ntgrfrom(std::rand()); }
Hand mathrmax(Node* const*) { return ntgrfrom(RAND_MAX); }

Hand mathseed(Node* const* a) {
  int64_t v;
  if (!argsntgr(a[0], v)) return argsnone();
  std::srand(static_cast<unsigned>(v));
  return argsdone();
}

// The C functions of one name, as plain function pointers.
constexpr MathOne kAcos = [](double x) { return std::acos(x); };
constexpr MathOne kAsin = [](double x) { return std::asin(x); };
constexpr MathOne kAtan = [](double x) { return std::atan(x); };
constexpr MathOne kCeil = [](double x) { return std::ceil(x); };
constexpr MathOne kCos = [](double x) { return std::cos(x); };
constexpr MathOne kCosh = [](double x) { return std::cosh(x); };
constexpr MathOne kErf = [](double x) { return std::erf(x); };
constexpr MathOne kErfc = [](double x) { return std::erfc(x); };
constexpr MathOne kExp = [](double x) { return std::exp(x); };
constexpr MathOne kFabs = [](double x) { return std::fabs(x); };
constexpr MathOne kFloor = [](double x) { return std::floor(x); };
constexpr MathOne kLog = [](double x) { return std::log(x); };
constexpr MathOne kSin = [](double x) { return std::sin(x); };
constexpr MathOne kSinh = [](double x) { return std::sinh(x); };
constexpr MathOne kSqrt = [](double x) { return std::sqrt(x); };
constexpr MathOne kTan = [](double x) { return std::tan(x); };
constexpr MathOne kTanh = [](double x) { return std::tanh(x); };
constexpr MathTwo kFmod = [](double x, double y) { return std::fmod(x, y); };
constexpr MathTwo kHypot = [](double x, double y) { return std::hypot(x, y); };
constexpr MathTwo kNext = [](double x, double y) { return std::nextafter(x, y); };
constexpr MathTwo kPow = [](double x, double y) { return std::pow(x, y); };
constexpr MathTest kIsalnum = [](int c) { return std::isalnum(c); };
constexpr MathTest kIsalpha = [](int c) { return std::isalpha(c); };
constexpr MathTest kIsblank = [](int c) { return std::isblank(c); };
constexpr MathTest kIsdigit = [](int c) { return std::isdigit(c); };
constexpr MathTest kIsgraph = [](int c) { return std::isgraph(c); };
constexpr MathTest kIslower = [](int c) { return std::islower(c); };
constexpr MathTest kIsprint = [](int c) { return std::isprint(c); };
constexpr MathTest kIspunct = [](int c) { return std::ispunct(c); };
constexpr MathTest kIsspace = [](int c) { return std::isspace(c); };
constexpr MathTest kIsupper = [](int c) { return std::isupper(c); };
constexpr MathTest kTolower = [](int c) { return std::tolower(c); };
constexpr MathTest kToupper = [](int c) { return std::toupper(c); };

}  // namespace

void bltnmath(BltnTabl& t) {
  bltnfast<mathreal<kAcos>, 1>(t, "acos");
  bltnfast<mathreal<kAsin>, 1>(t, "asin");
  bltnfast<mathreal<kAtan>, 1>(t, "atan");
  bltnfast<mathreal<kCeil>, 1>(t, "ceil");
  bltnfast<mathreal<kCos>, 1>(t, "cos");
  bltnfast<mathreal<kCosh>, 1>(t, "cosh");
  bltnfast<mathreal<kErf>, 1>(t, "erf");
  bltnfast<mathreal<kErfc>, 1>(t, "erfc");
  bltnfast<mathreal<kExp>, 1>(t, "exp");
  bltnfast<mathreal<kFabs>, 1>(t, "fabs");
  bltnfast<mathreal<kFloor>, 1>(t, "floor");
  bltnfast<mathreal<kLog>, 1>(t, "log");
  bltnfast<mathreal<kSin>, 1>(t, "sin");
  bltnfast<mathreal<kSinh>, 1>(t, "sinh");
  bltnfast<mathreal<kSqrt>, 1>(t, "sqrt");
  bltnfast<mathreal<kTan>, 1>(t, "tan");
  bltnfast<mathreal<kTanh>, 1>(t, "tanh");
  bltnfast<mathpair<kFmod>, 2>(t, "fmod");
  bltnfast<mathpair<kHypot>, 2>(t, "hypot");
  bltnfast<mathpair<kNext>, 2>(t, "nextafter");
  bltnfast<mathpair<kPow>, 2>(t, "pow");
  bltnfast<mathldex, 2>(t, "ldexp");
  bltnfast<mathfrxp, 2>(t, "frexp");
  bltnfast<mathmodf, 2>(t, "modf");
  bltnfast<mathabso, 1>(t, "abs");
  bltnfast<mathlabs, 1>(t, "labs");
  bltnfast<mathasci, 1>(t, "toascii");
  bltnfast<mathcase<kTolower>, 1>(t, "tolower");
  bltnfast<mathcase<kToupper>, 1>(t, "toupper");
  bltnfast<mathtest<kIsalnum>, 1>(t, "isalnum");
  bltnfast<mathtest<kIsalpha>, 1>(t, "isalpha");
  bltnfast<mathtest<kIsblank>, 1>(t, "isblank");
  bltnfast<mathtest<kIsdigit>, 1>(t, "isdigit");
  bltnfast<mathtest<kIsgraph>, 1>(t, "isgraph");
  bltnfast<mathtest<kIslower>, 1>(t, "islower");
  bltnfast<mathtest<kIsprint>, 1>(t, "isprint");
  bltnfast<mathtest<kIspunct>, 1>(t, "ispunct");
  bltnfast<mathtest<kIsspace>, 1>(t, "isspace");
  bltnfast<mathtest<kIsupper>, 1>(t, "isupper");
  bltnfast<mathisas, 1>(t, "isascii");
  bltnfast<mathrand, 0>(t, "rand");
  bltnfast<mathrmax, 0>(t, "rand_max");
  bltnfast<mathseed, 1>(t, "srand");
}
