# Entry-point binding: two import entries for lineTrace spelt in different
# cases (two chains, the first with two call sites whose last holds 0),
# imports of the two names that occur in two table rows (called nowhere
# reachable: their bindings are checked in memory), an import whose chain
# head is 0, and unknown type bytes between the fixup entries.
        .include "image.inc"
        IMAGE_BEGIN
helper:                          # at code offset 0: must never be patched
        push %ebp
        mov %esp, %ebp
        FRAME_END
entry:
        push %ebp
        mov %esp, %ebp
        PUSH_DATA r1, s1
        CALL_SITE c1, c2-code_start
        add $4, %esp
        PUSH_DATA r2, s2
        CALL_SITE c2, 0
        add $4, %esp
        PUSH_DATA r3, s3
        CALL_SITE u1, 0
        add $4, %esp
        call helper
        FRAME_END
unreached:
        CALL_SITE g1, g2-code_start
        CALL_SITE p1, 0
        CALL_SITE g2, 0
        .byte 0xC3
        CODE_END
        FIX_DATA r1
        .byte 0x00
        FIX_IMPORT c1-code_start, "lineTrace"
        .byte 0x03, 0x7F
        FIX_DATA r2
        FIX_DATA r3
        FIX_IMPORT u1-code_start, "LINETRACE"
        .byte 0xFF
        FIX_IMPORT g1-code_start, "getserialportcount"
        FIX_IMPORT p1-code_start, "PluginRegisterClass"
        FIX_IMPORT 0, "RuntimeRun"
        .byte 0x04
        FIXUPS_END
        PROJECT_TABLE
        QXSTRING s1, "first call site of lineTrace"
        QXSTRING s2, "last call site of the chain"
        QXSTRING s3, "LINETRACE bound without regard to case"
        DATA_END
        RELOC_FIXED_WORDS
        RELOC_STRING s1
        RELOC_STRING s2
        RELOC_STRING s3
        IMAGE_END
