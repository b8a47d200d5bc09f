/* A fighter-model load as the game makes it: build_resource_path entered with the return
   address of the battle-royale load's call site (which this program does not have), in a
   unit of its own so that the path builder's entry is a dispatch. */
  .set noreorder
  .section .text.unit0, "ax", @progbits
  .globl data_path_from_model_load
  .ent data_path_from_model_load
data_path_from_model_load:
  lui $ra, 0x0896
  j build_resource_path
  ori $ra, $ra, 0x6FA4
  .end data_path_from_model_load
