/* Puts the room for the usage record right after the program interpreter's
   name, ahead of everything whose size grows with the program, so that the usage
   record's offset falls inside it. Added to the default link (INSERT). */
SECTIONS
{
  .kelpo_usage_room : { KEEP(*(.kelpo_usage_room)) }
}
INSERT AFTER .interp;
