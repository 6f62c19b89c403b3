#!/usr/bin/python3
# pipe-economic-diameter.py - the pipe diameter of least yearly cost for
# examples/pipe-economic-diameter.XPT, in closed form: the cost is
# A*D + B/D^5 (first cost in proportion to the diameter, pumping energy
# with a constant friction factor in proportion to 1/D^5), least at
# D = (5*B/A)^(1/6), where it is 1.2*A*D. python3-mpmath, 30 digits.
from mpmath import mp, mpf, pi

mp.dps = 30
Q, L, f, rho, eta = mpf('0.05'), mpf(1000), mpf('0.02'), mpf(1000), mpf('0.75')
hours, price = mpf(8000), mpf('0.10')       # h/yr, $/kWh
a_f, k_pipe = mpf('0.1'), mpf(2000)         # 1/yr, $ per m length and m diameter
A = a_f * k_pipe * L                        # $/yr per m of diameter
B = 8 * f * L * rho * Q**3 / (pi**2 * eta) / 1000 * hours * price  # $/yr m^5
D = (5 * B / A) ** (mpf(1) / 6)
V = Q / (pi * D**2 / 4)
W = Q * f * (L / D) * rho * V**2 / 2 / eta / 1000
for key, value in (('D', D), ('V', V), ('W_pump', W), ('C_pipe', A * D),
                   ('C_energy', B / D**5), ('C_total', A * D + B / D**5)):
    print('%s=%s' % (key, mp.nstr(value, 9)))
