// A hand-written function that follows the conventions of compiled code for
// the tests of exceptions that runtime frames pass: an EBP frame whose word
// at EBP-4 is the exception slot, a call-site record behind its one call,
// and a frame record list with one handler.

        .text
        .globl  ut_code_begin, ut_code_end, ut_try
ut_code_begin:

// int ut_try(void (*fn)(void*), void* arg): calls fn(arg). Its handler for
// the class at index 5 of the class table stores the exception slot into
// ut_caught and returns 1; without an exception it returns 0.
ut_try:
        pushl   %ebp
        movl    %esp, %ebp
        subl    $24, %esp
        movl    $0, -4(%ebp)
        movl    %ebx, -16(%ebp)
        movl    %esi, -20(%ebp)
        movl    %edi, -24(%ebp)
        pushl   12(%ebp)
        call    *8(%ebp)
        .byte   0xEB, 2, 0x2F, 0
        addl    $4, %esp
        xorl    %eax, %eax
        jmp     .Lexit
.Lhandler:
        leal    -24(%ebp), %esp
        movl    -4(%ebp), %eax
        movl    %eax, ut_caught
        movl    $0, -4(%ebp)
        movl    $1, %eax
.Lexit:
        movl    -16(%ebp), %ebx
        movl    -20(%ebp), %esi
        movl    -24(%ebp), %edi
        leave
        ret
        .byte   0x2F
        .byte   0x04, 0, 5
.Ldisp:
        .byte   ((.Lhandler - .Ldisp) >> 24) & 0xff, ((.Lhandler - .Ldisp) >> 16) & 0xff
        .byte   ((.Lhandler - .Ldisp) >> 8) & 0xff, (.Lhandler - .Ldisp) & 0xff
        .byte   0
ut_code_end:

        .section .note.GNU-stack,"",@progbits
