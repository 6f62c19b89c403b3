#!/usr/bin/python3
# rankine-reheat.py - the expected values of examples/rankine-reheat.txt:
# an ideal Rankine cycle with one reheat (15 MPa and 600 C into the
# high-pressure turbine, reheat at 4 MPa to 600 C, condenser at 10 kPa,
# isentropic pump and turbines, 20 kg/s of steam). Every state from the
# IAPWS-95 formulation as python3-iapws (Debian package python3-iapws)
# evaluates it. The wet turbine exit is found by the lever rule between the
# saturated liquid and vapour at 10 kPa: IAPWS95(P=, s=) of this package
# version does not converge inside the two-phase region (its answer there
# lies 0.3 K off the saturation temperature). Run once by hand; it prints
# name=value lines.
from iapws import IAPWS95

P_HIGH, P_REHEAT, P_LOW = 15.0, 4.0, 0.010  # MPa
T_TOP = 600 + 273.15  # K
M_DOT = 20.0  # kg/s

s1 = IAPWS95(P=P_LOW, x=0)                # saturated liquid out of the condenser
s2 = IAPWS95(P=P_HIGH, s=s1.s)            # after the pump
s3 = IAPWS95(P=P_HIGH, T=T_TOP)           # into the high-pressure turbine
s4 = IAPWS95(P=P_REHEAT, s=s3.s)          # out of it
s5 = IAPWS95(P=P_REHEAT, T=T_TOP)         # reheated
sat_v = IAPWS95(P=P_LOW, x=1)
x6 = (s5.s - s1.s) / (sat_v.s - s1.s)      # out of the low-pressure turbine
h6 = s1.h + x6 * (sat_v.h - s1.h)

w_pump = s2.h - s1.h
w_turb = (s3.h - s4.h) + (s5.h - h6)
q_in = (s3.h - s2.h) + (s5.h - s4.h)
eta = (w_turb - w_pump) / q_in
for name, value in (("T_4", s4.T), ("x_6", x6), ("w_pump", w_pump),
                    ("w_turb", w_turb), ("eta_th", eta),
                    ("W_dot_net", M_DOT * (w_turb - w_pump))):
    print("%s=%.8g" % (name, value))
