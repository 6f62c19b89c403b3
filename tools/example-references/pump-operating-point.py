#!/usr/bin/python3
# pump-operating-point.py - where a pump's head curve, read from
# examples/tables/pump-curve.txt with straight lines between its points,
# meets the system curve H = H_static + K Q^2 (examples/
# pump-operating-point.txt). On the segment between two table points the
# condition is a quadratic in Q, solved exactly with python3's fractions
# and math; the efficiency is read on the same segment, then the power
# drawn P = rho g Q H / eta.
import math
import os
from fractions import Fraction as F

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..',
                     'examples', 'tables', 'pump-curve.txt')
# the first line gives the size, the next three the columns' names
rows = [[int(v) for v in line.split()]
        for line in open(TABLE).read().split('\n')[4:] if line.strip()]
H_static, K = F(12), F(18, 1600)
rho, g = 998, F('9.81')
for (Q0, H0, e0), (Q1, H1, e1) in zip(rows, rows[1:]):
    slope = F(H1 - H0, Q1 - Q0)
    # H0 + slope (Q - Q0) = H_static + K Q^2
    a, b, c = K, -slope, H_static - H0 + slope * Q0
    Q = (-b + math.sqrt(b * b - 4 * a * c)) / (2 * a)
    if Q0 <= Q <= Q1:
        break
H = float(H0 + slope * (F(Q) - Q0))
eta = e0 + (e1 - e0) * (Q - Q0) / (Q1 - Q0)
P = rho * float(g) * Q / 3600 * H / (eta / 100) / 1000
print('Q_op=%.10g' % Q)
print('H_op=%.10g' % H)
print('eta_op=%.10g' % eta)
print('P_shaft=%.10g' % P)
