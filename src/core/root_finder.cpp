/*
 * Finds a root of a quadratic from function values alone; a pass that does not converge hands its
 * last root to the next as the new starting point.
 */
#include "core/root_finder.h"

#include <cmath>

namespace gl {

int SolveByContinuedFraction(double& x, double tolerance, double a, double b, double c)
{
    constexpr double kBig = 1e35;
    auto f = [&](double t) { return (a * t) * t + b * t + c; };

    double x0 = x;
    double z = 0.0;
    int counter = 10;
    double y[8] = {};
    double q[8] = {};

    bool converged = false;
    while (!converged && counter > 0) {
        --counter;
        for (int i = 0; i < 8; ++i) {
            const double t = (i <= 2) ? x0 + 0.1 * i : z;
            y[i] = f(t);
            z = t;
            if (i == 0) {
                q[0] = t;
            } else {
                bool degenerate = false;
                for (int k = 0; k < i; ++k) {
                    if (std::fabs(z - q[k]) + 1.0 == 1.0) {
                        degenerate = true;
                        break;
                    }
                    z = (y[i] - y[k]) / (z - q[k]);
                }
                // A difference lost against 1.0 would be a divisor of almost nothing; kBig instead
                // makes this sample's term in the fraction vanish.
                q[i] = degenerate ? kBig : z;
                z = 0.0;
                for (int j = i - 1; j >= 0; --j) {
                    if (std::fabs(q[j + 1] + z) + 1.0 == 1.0)
                        z = kBig;
                    else
                        z = -y[j] / (q[j + 1] + z);
                }
                z = z + q[0];
            }
            // z already includes this sample: with a = 1, b = 0, c = -4 and x = 1.9, the sample at
            // 2.0 gives q[1] = 0.39 / 0.1 = 3.9 and z = 1.9 + 0.39 / 3.9 = 2.0.
            if (std::fabs(y[i]) < tolerance) {
                converged = true;
                break;
            }
        }
        if (!converged) x0 = z;
    }
    x = z;
    // 10 is returned both when the tenth pass converges and when none does.
    return 10 - counter;
}

}  // namespace gl
