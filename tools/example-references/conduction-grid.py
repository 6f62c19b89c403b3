#!/usr/bin/python3
# conduction-grid.py - the finite-difference equations of
# examples/conduction-grid.txt solved with numpy: a square plate on a
# 9 x 9 grid of nodes, the top row (j = 9) at 100 C, the other edges at
# 20 C; every inner node is the mean of its four neighbours. Prints some
# node temperatures, the mean of the 49 inner nodes, and the centre
# value of the exact continuous solution (series) for comparison.
import math

import numpy as np

N = 9
inner = [(i, j) for i in range(2, N) for j in range(2, N)]
index = {node: n for n, node in enumerate(inner)}
A = np.zeros((len(inner), len(inner)))
b = np.zeros(len(inner))
for (i, j), n in index.items():
    A[n, n] = 4
    for node in ((i - 1, j), (i + 1, j), (i, j - 1), (i, j + 1)):
        if node in index:
            A[n, index[node]] = -1
        else:
            b[n] += 100 if node[1] == N else 20
T = np.linalg.solve(A, b)
for name, node in (('T_centre', (5, 5)), ('T_top_middle', (5, 8)),
                   ('T_cold_corner', (3, 3)), ('T_hot_corner', (2, 8))):
    print('%s=%.9g' % (name, T[index[node]]))
print('T_mean=%.9g' % T.mean())
# continuous plate: the top edge's share at the centre
series = sum(4 / (n * math.pi) * math.sin(n * math.pi / 2) *
             math.sinh(n * math.pi / 2) / math.sinh(n * math.pi)
             for n in range(1, 200, 2))
print('T_centre_exact=%.9g' % (20 + 80 * series))
