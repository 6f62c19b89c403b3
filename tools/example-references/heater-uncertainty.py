#!/usr/bin/python3
# heater-uncertainty.py - the uncertainties of examples/heater-uncertainty.XPT
# as the propagation defines them: each measured x_i moved by +-U_i/2, the
# change of y taken as its part, the parts added in quadrature. Q_dot =
# m_dot*cp*(T_out - T_in) is linear in each measurement, so its parts are
# the first-order ones; eta = Q_dot/P_el is not linear in P_el, and its
# part is Q_dot*(1/(P_el - U/2) - 1/(P_el + U/2)). python3-mpmath, 30 digits.
from mpmath import mp, mpf, sqrt

mp.dps = 30
m, cp, T_in, T_out, P = mpf('0.25'), mpf('4.18'), mpf(20), mpf(60), mpf(45)
U_m, U_T, U_P = mpf('0.005'), mpf('0.2'), mpf('0.01') * P
Q = m * cp * (T_out - T_in)
U_Q = sqrt((cp * (T_out - T_in) * U_m)**2 + 2 * (m * cp * U_T)**2)
part_P = Q * (1 / (P - U_P / 2) - 1 / (P + U_P / 2))
U_eta = sqrt((U_Q / P)**2 + part_P**2)
print('Q_dot=%s +- %s' % (mp.nstr(Q, 9), mp.nstr(U_Q, 9)))
print('eta=%s +- %s' % (mp.nstr(Q / P, 9), mp.nstr(U_eta, 9)))
