! FlowSum.f90 - an array-form test procedure in Fortran (flowsum.fdl,
! export FLOWSUM): outputs the sum and the largest of its inputs; a
! negative input is an error (mode 1 with a text). Counts its calls.
module flowsum_mod
  use iso_c_binding
  implicit none
  integer(c_int), bind(C, name="kyv_test_calls") :: calls = 0
contains
  subroutine flowsum(text, length, mode, n_in, inputs, n_out, outputs) &
      bind(C, name="FLOWSUM")
    character(kind=c_char), intent(inout) :: text(*)
    integer(c_int), value :: length
    integer(c_int), intent(inout) :: mode
    integer(c_int), intent(in) :: n_in, n_out
    real(c_double), intent(in) :: inputs(*)
    real(c_double), intent(inout) :: outputs(*)
    if (mode < 0 .and. length >= 0) then
      call put_text(text, 'kg/s,kg/s')
      return
    end if
    calls = calls + 1
    if (n_out >= 1) outputs(1) = sum(inputs(1:n_in))
    if (n_out >= 2) outputs(2) = maxval(inputs(1:n_in))
    if (any(inputs(1:n_in) < 0d0)) then
      call put_text(text, 'negative flow')
      mode = 1
    end if
  end subroutine

  subroutine put_text(text, s)
    character(kind=c_char), intent(inout) :: text(*)
    character(len=*), intent(in) :: s
    integer :: i
    do i = 1, len(s)
      text(i) = s(i:i)
    end do
    text(len(s) + 1) = c_null_char
  end subroutine
end module
