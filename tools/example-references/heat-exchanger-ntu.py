#!/usr/bin/python3
# heat-exchanger-ntu.py - two counterflow heat exchangers in series on a
# cold water stream, each rated by the effectiveness-NTU closed form:
# NTU = UA/C_min, C_r = C_min/C_max,
# eps = (1 - exp(-NTU (1 - C_r)))/(1 - C_r exp(-NTU (1 - C_r))),
# Q = eps C_min (T_h,in - T_c,in); python3-mpmath, for
# examples/heat-exchanger-ntu.txt.
from mpmath import mp, mpf, exp

mp.dps = 30


def counterflow(C_h, C_c, UA, Th_in, Tc_in):
    C_min, C_max = min(C_h, C_c), max(C_h, C_c)
    C_r = C_min / C_max
    NTU = UA / C_min
    eps = (1 - exp(-NTU * (1 - C_r))) / (1 - C_r * exp(-NTU * (1 - C_r)))
    Q = eps * C_min * (Th_in - Tc_in)
    return eps, Q, Th_in - Q / C_h, Tc_in + Q / C_c


C_c = mpf('0.5') * 4180                   # water, 0.5 kg/s
eps1, Q1, Th1, Tc1 = counterflow(mpf('0.8') * 2100, C_c, mpf(1500),
                                 mpf(90), mpf(15))     # oil
eps2, Q2, Th2, Tc2 = counterflow(mpf('0.3') * 4180, C_c, mpf(2500),
                                 mpf(120), Tc1)        # hot water
for name, value in (('eps_1', eps1), ('Q_1', Q1), ('T_c_mid', Tc1),
                    ('eps_2', eps2), ('Q_2', Q2), ('T_c_out', Tc2),
                    ('T_h_out_2', Th2)):
    print('%s=%s' % (name, mp.nstr(value, 9)))
