#pragma once
// The prime mover's root finder.

namespace gl {

// Root of a*x^2 + b*x + c near the start estimate in x, by continued-
// fraction root finding: x is interpolated as a function of y = f(x) by a
// Thiele continued fraction and the fraction is read at y = 0. y[] holds the
// function values of the samples, q[] the inverse differences (q[0] the
// first sample point); the first three samples of a pass step 0.1 from its
// estimate, each later one is the previous fraction's root. At most ten
// passes of eight samples; returns the passes begun.
int SolveByContinuedFraction(double& x, double tolerance, double a, double b, double c);

}  // namespace gl
