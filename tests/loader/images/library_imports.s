# Library imports: puts from the C library, then fflush from the same
# library named in capitals, which must be found in the library list (it
# cannot be loaded under that name).
        .include "image.inc"
        IMAGE_BEGIN
entry:
        push %ebp
        mov %esp, %ebp
        PUSH_DATA r1, greeting
        CALL_SITE p1, 0
        add $4, %esp
        push $0
        CALL_SITE f1, 0
        add $4, %esp
        PUSH_DATA r2, s1
        CALL_SITE t1, 0
        add $4, %esp
        FRAME_END
        CODE_END
        FIX_DATA r1
        FIX_DATA r2
        FIX_IMPORT p1-code_start, "!Xlibc.so.6!puts"
        FIX_IMPORT f1-code_start, "!XLIBC.SO.6!fflush"
        FIX_IMPORT t1-code_start, "lineTrace"
        FIXUPS_END
        PROJECT_TABLE
greeting:
        .asciz "puts called from the image"
        QXSTRING s1, "library routines returned"
        DATA_END
        RELOC_FIXED_WORDS
        RELOC_STRING s1
        IMAGE_END
