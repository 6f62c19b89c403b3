/* NoEntry.c - a shared object named like the outside fluid-property
   library that lacks its entry REFP32. */
int NotTheEntry(void) { return 1; }
