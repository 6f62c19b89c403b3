#!/usr/bin/python3
# spring-damper.py - the closed-form free response of an under-damped
# spring-mass-damper, m x'' + c x' + k x = 0, released from x0 at rest:
# x(t) = x0 exp(-zeta wn t) (cos wd t + zeta/sqrt(1-zeta^2) sin wd t),
# v(t) = -x0 wn/sqrt(1-zeta^2) exp(-zeta wn t) sin wd t, with wn =
# sqrt(k/m), zeta = c/(2 sqrt(k m)), wd = wn sqrt(1-zeta^2); evaluated with
# python3-mpmath for examples/spring-damper.txt.
from mpmath import mp, mpf, sqrt, exp, cos, sin, pi

mp.dps = 30
m, k, c, x0 = mpf(2), mpf(200), mpf(4), mpf('0.05')
wn = sqrt(k / m)
zeta = c / (2 * sqrt(k * m))
wd = wn * sqrt(1 - zeta**2)


def x(t):
    return x0 * exp(-zeta * wn * t) * (cos(wd * t) +
                                       zeta / sqrt(1 - zeta**2) * sin(wd * t))


def v(t):
    return -x0 * wn / sqrt(1 - zeta**2) * exp(-zeta * wn * t) * sin(wd * t)


for name, value in (('omega_n', wn), ('zeta', zeta), ('T_d', 2 * pi / wd),
                    ('x', x(1)), ('v', v(1)), ('x_03', x(mpf('0.3')))):
    print('%s=%s' % (name, mp.nstr(value, 9)))
