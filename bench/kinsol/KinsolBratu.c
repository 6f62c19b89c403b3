/* KinsolBratu.c - the B3 and B3Cube families (ProblemFamilies.h) solved by
 * SUNDIALS KINSOL, Newton with the KLU sparse direct solver (AMD ordering),
 * for comparison with kyv-cli: the same equations, the same start u = 1,
 * an analytic Jacobian in compressed rows. Prints the grid, the unknowns,
 * the Newton iterations, the nonzeros of L + U and the solve time (set-up,
 * iterations and factorisations; the median of five runs).
 *   kinsol-bratu K [3]   (3: the 7-point grid of K^3 points) */
#include <kinsol/kinsol.h>
#include <math.h>
#include <nvector/nvector_serial.h>
#include <stdio.h>
#include <stdlib.h>
#include <sunlinsol/sunlinsol_klu.h>
#include <sunmatrix/sunmatrix_sparse.h>
#include <time.h>

typedef struct {
  int k, dims, n;
  double h2;
} Grid;

/* The neighbour of point p one step along dimension d (-1 or +1), or -1
 * beyond the edge. */
static int Neighbour(const Grid* g, int p, int d, int step) {
  int stride = d == 0 ? 1 : d == 1 ? g->k : g->k * g->k;
  int coordinate = p / stride % g->k;
  if (coordinate + step < 0 || coordinate + step >= g->k) return -1;
  return p + step * stride;
}

static int Residual(N_Vector uv, N_Vector fv, void* data) {
  const Grid* g = data;
  const double* u = N_VGetArrayPointer(uv);
  double* f = N_VGetArrayPointer(fv);
  for (int p = 0; p < g->n; ++p) {
    double sum = -2.0 * g->dims * u[p];
    for (int d = 0; d < g->dims; ++d)
      for (int step = -1; step <= 1; step += 2) {
        int q = Neighbour(g, p, d, step);
        if (q >= 0) sum += u[q];
      }
    f[p] = sum / g->h2 + 6.0 * exp(u[p]);
  }
  return 0;
}

static int Jacobian(N_Vector uv, N_Vector fv, SUNMatrix J, void* data,
                    N_Vector t1, N_Vector t2) {
  (void)fv, (void)t1, (void)t2;
  const Grid* g = data;
  const double* u = N_VGetArrayPointer(uv);
  sunindextype* rows = SUNSparseMatrix_IndexPointers(J);
  sunindextype* cols = SUNSparseMatrix_IndexValues(J);
  double* values = SUNSparseMatrix_Data(J);
  sunindextype nz = 0;
  for (int p = 0; p < g->n; ++p) {
    rows[p] = nz;
    /* Columns in increasing order: the lower neighbours from the farthest,
     * the point, the upper neighbours from the nearest. */
    for (int d = g->dims - 1; d >= 0; --d) {
      int q = Neighbour(g, p, d, -1);
      if (q >= 0) cols[nz] = q, values[nz++] = 1.0 / g->h2;
    }
    cols[nz] = p;
    values[nz++] = -2.0 * g->dims / g->h2 + 6.0 * exp(u[p]);
    for (int d = 0; d < g->dims; ++d) {
      int q = Neighbour(g, p, d, 1);
      if (q >= 0) cols[nz] = q, values[nz++] = 1.0 / g->h2;
    }
  }
  rows[g->n] = nz;
  return 0;
}

static double Seconds(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + 1e-9 * t.tv_nsec;
}

static int CompareDoubles(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s K [3]\n", argv[0]);
    return 2;
  }
  Grid g;
  g.k = atoi(argv[1]);
  g.dims = argc > 2 && atoi(argv[2]) == 3 ? 3 : 2;
  g.n = g.dims == 2 ? g.k * g.k : g.k * g.k * g.k;
  g.h2 = 1.0 / ((g.k + 1.0) * (g.k + 1.0));
  enum { kRuns = 5 };
  double times[kRuns];
  long iterations = 0, lu = 0;
  int flag = 0;
  for (int run = 0; run < kRuns; ++run) {
    double start = Seconds();
    SUNContext ctx;
    SUNContext_Create(NULL, &ctx);
    N_Vector u = N_VNew_Serial(g.n, ctx), scale = N_VNew_Serial(g.n, ctx);
    N_VConst(1.0, u);
    N_VConst(1.0, scale);
    SUNMatrix J = SUNSparseMatrix(g.n, g.n, (2 * g.dims + 1) * g.n, CSR_MAT,
                                  ctx);
    SUNLinearSolver ls = SUNLinSol_KLU(u, J, ctx);
    void* kin = KINCreate(ctx);
    KINInit(kin, Residual, u);
    KINSetUserData(kin, &g);
    KINSetLinearSolver(kin, ls, J);
    KINSetJacFn(kin, Jacobian);
    KINSetMaxSetupCalls(kin, 1); /* a new Jacobian every iteration */
    /* kyv stops at a relative residual of 1e-6 of the terms' scale
     * (6 exp(u), some 10): 1e-5 absolute. */
    KINSetFuncNormTol(kin, 1e-5);
    flag = KINSol(kin, u, KIN_NONE, scale, scale);
    times[run] = Seconds() - start;
    KINGetNumNonlinSolvIters(kin, &iterations);
    /* 64-bit indices: the klu_l_ flavour. */
    klu_l_numeric* numeric = SUNLinSol_KLUGetNumeric(ls);
    lu = numeric ? (long)(numeric->lnz + numeric->unz) : -1;
    KINFree(&kin);
    SUNLinSolFree(ls);
    SUNMatDestroy(J);
    N_VDestroy(u);
    N_VDestroy(scale);
    SUNContext_Free(&ctx);
  }
  qsort(times, kRuns, sizeof times[0], CompareDoubles);
  printf("k = %d, %d-D, n = %d: flag %d, %ld iterations, L+U %ld, %.2f ms\n",
         g.k, g.dims, g.n, flag, iterations, lu, 1e3 * times[kRuns / 2]);
  return flag < 0;
}
