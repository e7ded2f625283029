# Deferred imports: a method of a class ("!MWindow1!Open", two call sites),
# a getter with no class part ("!GScreenCount") and an unknown kind letter
# ("!Qwhatever"). The entry function only traces; data word 2 is a code
# pointer to call_members, which calls the three and returns the sum of
# their results, for an in-process test once the imports are resolved.
        .include "image.inc"
        IMAGE_BEGIN
entry:
        push %ebp
        mov %esp, %ebp
        PUSH_DATA r1, s1
        CALL_SITE t1, 0
        add $4, %esp
        FRAME_END
call_members:
        push %ebp
        mov %esp, %ebp
        push %ebx
        CALL_SITE m1, m2-code_start
        mov %eax, %ebx
        CALL_SITE m2, 0
        add %eax, %ebx
        CALL_SITE g1, 0
        add %ebx, %eax
        pop %ebx
        FRAME_END
        CODE_END
        FIX_DATA r1
        FIX_IMPORT t1-code_start, "lineTrace"
        FIX_IMPORT m1-code_start, "!MWindow1!Open"
        FIX_IMPORT g1-code_start, "!GScreenCount"
        FIX_IMPORT 0, "!Qwhatever"
        FIXUPS_END
        .long call_members - code_start
        PROJECT_TABLE
        QXSTRING s1, "deferred imports wait for the class registry"
        DATA_END
        RELOC_FIXED_WORDS
        RELOC_CODE
        RELOC_STRING s1
        IMAGE_END
