// What the component library's class tables cost: the heap that the classes' registrations take
// at static initialisation, and what resolving every class's published properties adds (the form
// reader resolves the classes it meets while the first window is made).
//
//     class_tables_bench
//         classes, properties and heap figures
//     valgrind --tool=callgrind --toggle-collect='_GLOBAL__sub_I_*' class_tables_bench
//         instructions of every static initialisation (the registrations are nearly all of it)
//     valgrind --tool=callgrind --toggle-collect='*ResolveEveryClass*' class_tables_bench
//         instructions of resolving every class
#include "bench/HeapCounter.h"

#include "app/VantrelProgram.h"
#include "monitor/Form1.h"
#include "platform/vcl/classes/TypeInfo.h"

#include <cstdio>
#include <malloc.h>

namespace {

[[gnu::noinline]] std::size_t ResolveEveryClass() {
    std::size_t properties = 0;
    for (const TClassInfo* info : TClassInfo::All())
        properties += info->Properties().size();
    return properties;
}

// The bytes of heap in use, frees counted: what the tables keep, not what building them asked for.
long long HeapInUse() {
    return static_cast<long long>(mallinfo2().uordblks);
}

} // namespace

int main() {
    long long inUseAtMain = HeapInUse();
    // Naming the program links in every class it registers, as the program's own binary does.
    volatile auto program = &VantrelProgram;
    (void)program;
    const TClassInfo* form = TClassInfo::Of<TForm1>();
    bench::HeapCounts registered = bench::HeapCountsNow();
    std::size_t published = ResolveEveryClass();
    bench::HeapCounts resolved = bench::HeapCountsNow() - registered;
    long long inUseResolved = HeapInUse();

    std::printf("classes registered:           %zu%s\n", TClassInfo::All().size(),
                form ? "" : " (the main window's class is missing)");
    std::printf("published properties, summed: %zu\n", published);
    std::printf("asked for before main:        %lld allocations, %lld bytes\n",
                registered.Allocations, registered.Bytes);
    std::printf("asked for resolving:          %lld allocations, %lld bytes\n",
                resolved.Allocations, resolved.Bytes);
    std::printf("heap in use at main:          %lld bytes\n", inUseAtMain);
    std::printf("heap in use, all resolved:    %lld bytes\n", inUseResolved);
    return 0;
}
