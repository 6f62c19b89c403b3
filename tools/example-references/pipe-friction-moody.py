#!/usr/bin/python3
# pipe-friction-moody.py - Darcy friction factors of the Colebrook equation
# 1/sqrt(f) = -2 log10(rr/3.7 + 2.51/(Re sqrt(f))) for the runs of
# examples/pipe-friction-moody.KYV (relative roughness 0.001), each root
# found by python3-mpmath at 30 digits.
from mpmath import mp, mpf, log10, sqrt, findroot

mp.dps = 30
rr = mpf('0.001')
for run, re in enumerate(('4000', '1e4', '4e4', '1e5', '4e5', '1e6', '4e6',
                          '1e7'), start=1):
    Re = mpf(re)
    g = findroot(lambda y: y + 2 * log10(rr / mpf('3.7') + mpf('2.51') * y / Re),
                 mpf(7))  # y = 1/sqrt(f)
    print('f[%d]=%s' % (run, mp.nstr(1 / g**2, 9)))
