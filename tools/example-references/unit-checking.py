#!/usr/bin/python3
# unit-checking.py - a car braking to rest on a downhill slope, for
# examples/unit-checking.txt, by hand formulas in SI units: deceleration
# a = g (mu cos theta - sin theta), stopping distance v^2/(2 a), time v/a,
# the heat taken by the brakes (kinetic energy plus the potential energy
# given up over the distance) and the temperature rise of the discs.
import math

v = 100 / 3.6                 # 100 km/h in m/s
m, g, mu = 1500.0, 9.81, 0.7
theta = math.radians(5)
m_disc, c_p = 4 * 7.0, 460.0  # J/kg-K
a = g * (mu * math.cos(theta) - math.sin(theta))
d = v**2 / (2 * a)
Q = 0.5 * m * v**2 + m * g * d * math.sin(theta)
DELTAT = Q / (m_disc * c_p)
T_end = 30 + DELTAT
for name, value in (('a', a), ('d', d), ('t_stop', v / a), ('Q_brake', Q / 1000),
                    ('T_end', T_end), ('T_end_F', T_end * 9 / 5 + 32)):
    print('%s=%.10g' % (name, value))
