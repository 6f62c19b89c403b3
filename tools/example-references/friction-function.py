#!/usr/bin/python3
# friction-function.py - Darcy friction factors for examples/
# friction-function.txt: 64/Re in laminar flow (Re < 2300), else the
# Haaland formula 1/sqrt(f) = -1.8 log10((rr/3.7)^1.11 + 6.9/Re), with
# python3-mpmath; and the pressure drop dp = f L/D rho V^2/2 of the
# turbulent case.
from mpmath import mp, mpf, log10


def f_darcy(re, rr):
    if re < 2300:
        return 64 / re
    return 1 / (-mpf('1.8') * log10((rr / mpf('3.7'))**mpf('1.11') +
                                    mpf('6.9') / re))**2


mp.dps = 30
rho, mu, D, L, rr = mpf(998), mpf('1.0e-3'), mpf('0.05'), mpf(20), mpf('0.00005') / mpf('0.05')
for tag, V in (('slow', mpf('0.04')), ('fast', mpf(2))):
    re = rho * V * D / mu
    f = f_darcy(re, rr)
    print('Re_%s=%s' % (tag, mp.nstr(re, 9)))
    print('f_%s=%s' % (tag, mp.nstr(f, 9)))
    print('dp_%s=%s' % (tag, mp.nstr(f * L / D * rho * V**2 / 2, 9)))
