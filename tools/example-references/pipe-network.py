#!/usr/bin/python3
# pipe-network.py - three pipes in parallel between two junctions, for
# examples/pipe-network.txt: the flows split so that each pipe has the
# same pressure drop dp = f L/D rho V^2/2, with the Colebrook friction
# factor 1/sqrt(f) = -2 log10(eps/(3.7 D) + 2.51/(Re sqrt(f))) in each,
# and the flows add up to the total. Solved with python3-scipy's brentq:
# for a trial dp each pipe's speed is found, then dp is adjusted.
import math

from scipy.optimize import brentq

rho, mu, eps = 998.2, 1.002e-3, 0.046e-3
L = (100.0, 150.0, 80.0)
D = (0.10, 0.08, 0.06)
Q_total = 0.03
tol = dict(xtol=1e-15, rtol=1e-15, maxiter=500)


def colebrook(Re, rr):
    g = lambda s: s + 2 * math.log10(rr / 3.7 + 2.51 * s / Re)  # s = 1/sqrt(f)
    s = brentq(g, 1.0, 50.0, **tol)
    return 1 / s**2


def pipe(dp, k):
    def residual(V):
        f = colebrook(rho * V * D[k] / mu, eps / D[k])
        return f * L[k] / D[k] * rho * V**2 / 2 - dp
    V = brentq(residual, 0.01, 50.0, **tol)
    return V, colebrook(rho * V * D[k] / mu, eps / D[k])


def flow(dp):
    return sum(pipe(dp, k)[0] * math.pi / 4 * D[k]**2 for k in range(3))


dp = brentq(lambda p: flow(p) - Q_total, 100.0, 1e6, **tol)
print('dp=%.10g' % dp)
for k in range(3):
    V, f = pipe(dp, k)
    print('Q[%d]=%.10g' % (k + 1, V * math.pi / 4 * D[k]**2))
    print('f[%d]=%.10g' % (k + 1, f))
    print('V[%d]=%.10g' % (k + 1, V))
