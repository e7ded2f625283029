# A library import of a routine that its library lacks: the image must not start.
        .include "image.inc"
        IMAGE_BEGIN
entry:
        push %ebp
        mov %esp, %ebp
        PUSH_DATA r1, s1
        CALL_SITE t1, 0
        add $4, %esp
        CALL_SITE m1, 0
        FRAME_END
        CODE_END
        FIX_DATA r1
        FIX_IMPORT t1-code_start, "lineTrace"
        FIX_IMPORT m1-code_start, "!Xlibc.so.6!qxAbsentRoutine"
        FIXUPS_END
        PROJECT_TABLE
        QXSTRING s1, "must not run"
        DATA_END
        RELOC_FIXED_WORDS
        RELOC_STRING s1
        IMAGE_END
