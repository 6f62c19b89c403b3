#!/usr/bin/python3
# ac-circuit.py - phasors of a 230 V, 50 Hz circuit for
# examples/ac-circuit.txt: R1 in series with a coil L in parallel with
# R2 + C. Impedances Z_L = j w L, Z_C = 1/(j w C); current I = V/Z;
# complex power S = V conj(I); with python3's cmath.
import cmath
import math

V, f = 230, 50
R1, L, R2, C = 5, 0.05, 20, 100e-6
w = 2 * math.pi * f
Z_L = 1j * w * L
Z_C = 1 / (1j * w * C)
Z_p = 1 / (1 / Z_L + 1 / (R2 + Z_C))
Z = R1 + Z_p
I = V / Z
I_L = I * Z_p / Z_L
S = V * I.conjugate()
for name, value in (('Z', Z), ('I', I), ('I_L', I_L), ('S', S)):
    print('%s_r=%.9g' % (name, value.real))
    print('%s_i=%.9g' % (name, value.imag))
print('I_mag=%.9g' % abs(I))
print('phi=%.9g' % math.degrees(cmath.phase(Z)))
print('pf=%.9g' % (S.real / abs(S)))
