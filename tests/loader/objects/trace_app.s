# An application in ordinary object form for the image linker: qx_entry
# traces through an imported lineTrace, then calls a function at code offset
# 0 through a code pointer in data; string records point at their bytes.
        .text
helper:
        push %ebp
        mov %esp, %ebp
        pushl $msg2
        call lineTrace
        add $4, %esp
        leave
        ret
        .globl qx_entry
qx_entry:
        push %ebp
        mov %esp, %ebp
        pushl $msg1
        call lineTrace
        add $4, %esp
        call *fnptr
        leave
        ret

        .data
        .globl qx_project_table
qx_project_table:
        .long 0, 0
fnptr:  .long helper
msg1_bytes:
        .byte 24
        .ascii "linked by the toolchain!"
        .byte 0
        .balign 4
msg1:   .long 1, msg1_bytes, 24, 24
msg2_bytes:
        .byte 14
        .ascii "helper reached"
        .byte 0
        .balign 4
msg2:   .long 1, msg2_bytes, 14, 14
