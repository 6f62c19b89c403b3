#!/usr/bin/python3
# fin-bessel.py - the annular fin of rectangular profile with a corrected
# tip radius r2c = r2 + t/2, for examples/fin-bessel.txt: m = sqrt(2h/(k t)),
# efficiency eta = 2 r1/(m (r2c^2 - r1^2)) *
#   (K1(m r1) I1(m r2c) - I1(m r1) K1(m r2c)) /
#   (I0(m r1) K1(m r2c) + K0(m r1) I1(m r2c)),
# heat q = eta h 2 pi (r2c^2 - r1^2) (T_b - T_inf); the temperature at the
# tip from the same solution, theta/theta_b = (I0(m r) K1(m r2c) +
# K0(m r) I1(m r2c)) / (I0(m r1) K1(m r2c) + K0(m r1) I1(m r2c)) at r = r2c;
# with python3-mpmath's besseli and besselk.
from mpmath import mp, mpf, sqrt, pi, besseli, besselk

mp.dps = 30
k, h, t = mpf(200), mpf(100), mpf('0.002')
r1, r2 = mpf('0.0125'), mpf('0.03')
T_b, T_inf = mpf(150), mpf(25)
m = sqrt(2 * h / (k * t))
r2c = r2 + t / 2
den = besseli(0, m * r1) * besselk(1, m * r2c) + \
    besselk(0, m * r1) * besseli(1, m * r2c)
eta = 2 * r1 / (m * (r2c**2 - r1**2)) * (
    besselk(1, m * r1) * besseli(1, m * r2c) -
    besseli(1, m * r1) * besselk(1, m * r2c)) / den
A_f = 2 * pi * (r2c**2 - r1**2)
q = eta * h * A_f * (T_b - T_inf)
theta_tip = (besseli(0, m * r2c) * besselk(1, m * r2c) +
             besselk(0, m * r2c) * besseli(1, m * r2c)) / den
for name, value in (('m', m), ('eta_f', eta), ('q_f', q),
                    ('T_tip', T_inf + theta_tip * (T_b - T_inf))):
    print('%s=%s' % (name, mp.nstr(value, 9)))
