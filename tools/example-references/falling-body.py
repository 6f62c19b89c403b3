#!/usr/bin/python3
# falling-body.py - the closed form of a body falling from rest with
# quadratic air drag, m dv/dt = m g - k v^2 with k = rho C_d A / 2:
# terminal speed v_t = sqrt(m g / k), v(t) = v_t tanh(g t / v_t) and the
# distance fallen y(t) = v_t^2 / g ln cosh(g t / v_t), evaluated with
# python3-mpmath at 30 digits for examples/falling-body.txt.
from mpmath import mp, mpf, sqrt, tanh, cosh, log

mp.dps = 30
g = mpf('9.81')
m = mpf(80)
k = mpf('0.5') * mpf('1.2') * mpf('1.0') * mpf('0.7')
t = mpf(10)
v_t = sqrt(m * g / k)
print('v_t=%s' % mp.nstr(v_t, 9))
print('v=%s' % mp.nstr(v_t * tanh(g * t / v_t), 9))
print('y=%s' % mp.nstr(v_t**2 / g * log(cosh(g * t / v_t)), 9))
# the drag force at the end, k v^2, as a fraction of the weight m g
print('drag_ratio=%s' % mp.nstr(k * (v_t * tanh(g * t / v_t))**2 / (m * g), 9))
