# A code pointer holding 0 is the function at code offset 0: the entry
# function calls it through a data word relocated with the 0x4600 kind. The
# relocation stream also carries a 0x6000 word (no effect, cursor stays) and
# a 0x8FFF advance (4,096 bytes) before the last string's buffer pointer.
        .include "image.inc"
        IMAGE_BEGIN
at_zero:
        push %ebp
        mov %esp, %ebp
        PUSH_DATA r1, s1
        CALL_SITE t1, t2-code_start
        add $4, %esp
        FRAME_END
entry:
        push %ebp
        mov %esp, %ebp
        .byte 0xA1                   # mov eax, [function_pointer]
r2:     .long function_pointer - data_start
        call *%eax
        PUSH_DATA r3, s2
        CALL_SITE t2, 0
        add $4, %esp
        FRAME_END
        CODE_END
        FIX_DATA r1
        FIX_DATA r2
        FIX_DATA r3
        FIX_IMPORT t1-code_start, "lineTrace"
        FIXUPS_END
        PROJECT_TABLE
function_pointer:
        .long 0
        QXSTRING s1, "function at code offset 0 ran"
        .fill 4096, 1, 0xCC
        QXSTRING s2, "string behind a 4096-byte advance"
        DATA_END
        RELOC_FIXED_WORDS
        ADVANCE_TO function_pointer
        .short 0x4600
        .set rel_cursor, rel_cursor + 4
        RELOC_STRING s1
        .short 0x6000
        .short 0x8FFF
        .set rel_cursor, rel_cursor + 4096
        RELOC_STRING s2
        IMAGE_END
