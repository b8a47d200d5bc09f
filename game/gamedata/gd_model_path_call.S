/* The character packages' path call of the scripts' path builder: build_resource_path
   called from a fixed place, so that its return address tells the host's battle-royale
   redirect that the path is a fighter model's (FIGHTER_MODEL_LOAD_RETURN). The arguments
   pass through untouched. */
  .section .pinned_text.FIGHTER_MODEL_CALL, "ax", @progbits
  .set noreorder
  .globl GdModelPathCall
  .type GdModelPathCall, @function
GdModelPathCall:
  addiu $sp, $sp, -16
  sw $ra, 12($sp)
  jal build_resource_path
  nop
  lw $ra, 12($sp)
  jr $ra
  addiu $sp, $sp, 16
  .size GdModelPathCall, . - GdModelPathCall
