// Hand-written functions that follow the conventions of compiled code, for
// the exception unwinder tests: an EBP frame whose word at EBP-4 is the
// exception slot (cleared on entry), callee-saved registers kept in fixed
// frame slots and restored on every exit, a call-site record behind each
// call that may raise (EB n 2F entries 00), and the frame record list
// behind the final C9 C3 (2F entries 00; 16/32-bit operands big-endian).
//
// Class indexes in handler entries refer to the test's class table:
// 0 RuntimeException, 1 NilObjectException, 2 OutOfBoundsException.

        .text
        .globl  cf_code_begin, cf_code_end
cf_code_begin:

// A handler entry: 04, class index, displacement from the d32 field.
.macro HANDLER cls, target
        .byte   0x04, ((\cls) >> 8) & 0xff, (\cls) & 0xff
.Ld\@:
        .byte   (((\target) - .Ld\@) >> 24) & 0xff, (((\target) - .Ld\@) >> 16) & 0xff
        .byte   (((\target) - .Ld\@) >> 8) & 0xff, ((\target) - .Ld\@) & 0xff
.endm

.macro PROLOGUE
        pushl   %ebp
        movl    %esp, %ebp
        subl    $24, %esp
        movl    $0, -4(%ebp)
        movl    %ebx, -16(%ebp)
        movl    %esi, -20(%ebp)
        movl    %edi, -24(%ebp)
.endm

.macro EPILOGUE
        movl    -16(%ebp), %ebx
        movl    -20(%ebp), %esi
        movl    -24(%ebp), %edi
        leave
        ret
.endm

// int name(int (*fn)(void)): calls fn; its handler for class cls takes the
// exception slot into g_caught, copies the locals that cf_middle left
// behind, and returns 1. Otherwise returns fn's result.
.macro OUTER name, cls
        .globl  \name
\name:
        PROLOGUE
        movl    $0x5a5a5a5a, %ebx
        call    *8(%ebp)
        .byte   0xEB, 2, 0x2F, 0
        jmp     .Lexit\@
.Lhandler\@:
        leal    -24(%ebp), %esp
        movl    -4(%ebp), %eax
        movl    %eax, g_caught
        movl    $0, -4(%ebp)
        movl    g_middleEbp, %ecx
        testl   %ecx, %ecx
        jz      1f
        movl    -8(%ecx), %eax
        movl    %eax, g_seenObject
        movl    -12(%ecx), %eax
        movl    %eax, g_seenString
1:      movl    $1, %eax
.Lexit\@:
        EPILOGUE
        .byte   0x2F
        HANDLER \cls, .Lhandler\@
        .byte   0
.endm

        OUTER   cf_outer, 0
        OUTER   cf_outer_oob, 2

// int cf_middle(void): an object local at EBP-8 and a String local at
// EBP-12 (taken over from g_middleObject and g_middleString), EBX, ESI and
// EDI in use, then a call of cf_inner.
        .globl  cf_middle
cf_middle:
        PROLOGUE
        movl    g_middleObject, %eax
        movl    %eax, -8(%ebp)
        movl    g_middleString, %eax
        movl    %eax, -12(%ebp)
        movl    %ebp, g_middleEbp
        movl    $0x11111111, %ebx
        movl    $0x22222222, %esi
        movl    $0x33333333, %edi
        call    *g_innerFunction
        .byte   0xEB, 2, 0x2F, 0
        xorl    %eax, %eax
        EPILOGUE
        .byte   0x2F, 0x06, 0xFF, 0xF8, 0x05, 0xFF, 0xF4, 0x00

// int name(void): has its own handler for RuntimeException (returns 2) and
// calls g_innerFunction through a call-site record given as the arguments.
.macro MIDDLE_WITH_HANDLER name, record:vararg
        .globl  \name
\name:
        PROLOGUE
        call    *g_innerFunction
        .byte   \record
        xorl    %eax, %eax
        jmp     .Lexit\@
.Lhandler\@:
        leal    -24(%ebp), %esp
        movl    -4(%ebp), %eax
        movl    %eax, g_caught
        movl    $0, -4(%ebp)
        movl    $2, %eax
.Lexit\@:
        EPILOGUE
        .byte   0x2F
        HANDLER 0, .Lhandler\@
        .byte   0
.endm

        MIDDLE_WITH_HANDLER cf_middle_handles, 0xEB, 2, 0x2F, 0
        MIDDLE_WITH_HANDLER cf_middle_skips, 0xEB, 3, 0x2F, 0x07, 0

// void cf_inner(void): calls RuntimeNilObject.
        .globl  cf_inner
cf_inner:
        PROLOGUE
        call    RuntimeNilObject
        .byte   0xEB, 2, 0x2F, 0
        EPILOGUE
        .byte   0x2F, 0

// void cf_raise_argument(void): raises g_raiseArgument, an object argument
// the call-site record releases (02 00).
        .globl  cf_raise_argument
cf_raise_argument:
        PROLOGUE
        pushl   g_raiseArgument
        call    RuntimeRaiseException
        .byte   0xEB, 4, 0x2F, 0x02, 0x00, 0
        addl    $4, %esp
        EPILOGUE
        .byte   0x2F, 0

// void cf_string_argument(void): passes g_raiseString as the second
// argument (offset 4, entry 01 04) of test_raise_with_string, which raises.
        .globl  cf_string_argument
cf_string_argument:
        PROLOGUE
        pushl   g_raiseString
        pushl   $0
        call    test_raise_with_string
        .byte   0xEB, 4, 0x2F, 0x01, 0x04, 0
        addl    $8, %esp
        EPILOGUE
        .byte   0x2F, 0

// int cf_call_checked(int (*fn)(void*), void* arg, int* registersKept):
// calls fn(arg) with known values in EBX, ESI and EDI and reports whether
// they survived.
        .globl  cf_call_checked
cf_call_checked:
        pushl   %ebp
        movl    %esp, %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        movl    $0x0badf00d, %ebx
        movl    $0x5eed1234, %esi
        movl    $0x7e577e57, %edi
        pushl   12(%ebp)
        call    *8(%ebp)
        addl    $4, %esp
        xorl    %ecx, %ecx
        cmpl    $0x0badf00d, %ebx
        jne     1f
        cmpl    $0x5eed1234, %esi
        jne     1f
        cmpl    $0x7e577e57, %edi
        jne     1f
        movl    $1, %ecx
1:      movl    16(%ebp), %edx
        movl    %ecx, (%edx)
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        ret

cf_code_end:
        .section .note.GNU-stack,"",@progbits
