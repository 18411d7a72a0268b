#!/usr/bin/env bash
# The exported symbols of each library and device module, against the table
# in exported_symbols.txt: a library may export at most its count of dynamic
# symbols, a device module exactly the symbols listed. A library's count
# takes the symbols it defines outright (functions and data); the weak ones
# (inline functions, vtables and type information of classes without a key
# function, inline variables) depend on where the compiler chose to emit
# them, which a sanitizer build does in more places, and so do the
# instrumentation symbols of a sanitizer build, which are not counted either. A new public API raises its library's
# count in the table, in the same change; anything else that grows the count
# is a symbol that leaked.
#
#   exported_symbols.sh LIB_DIR TABLE
set -euo pipefail

libdir=$1
table=$2
status=0

instrumentation='^(__odr_asan|__asan|__ubsan|__sancov|__lsan)'

# Every exported symbol.
exported() {
  nm -D --defined-only "$1" | awk '{print $NF}' | grep -Ev "$instrumentation" | sort -u
}

# The exported symbols that the library defines outright.
defined() {
  nm -D --defined-only "$1" | awk '$2 ~ /^[TDBRGS]$/ {print $NF}' | grep -Ev "$instrumentation" | sort -u
}

while read -r kind file expected; do
  case $kind in '' | '#'*) continue ;; esac
  path=$libdir/$file
  if [ ! -e "$path" ] && [ "$kind" != gui-library ]; then
    echo "$file: not built" >&2
    status=1
    continue
  fi
  case $kind in
    gui-library)  # built with TARN_GUI only
      [ -e "$path" ] || continue
      kind=library
      ;;
  esac
  case $kind in
    library)
      count=$(defined "$path" | wc -l)
      if [ "$count" -gt "$expected" ]; then
        echo "$file exports $count symbols, more than its $expected (new public API raises the count in $table; anything else leaked)" >&2
        status=1
      else
        echo "$file: $count symbols (at most $expected)"
      fi
      ;;
    module)
      got=$(exported "$path" | tr '\n' ' ' | sed 's/ $//')
      want=$(echo "$expected" | tr ' ' '\n' | sort -u | tr '\n' ' ' | sed 's/ $//')
      if [ "$got" != "$want" ]; then
        echo "$file exports '$got', not just '$want'" >&2
        status=1
      else
        echo "$file: $got"
      fi
      ;;
    *)
      echo "$table: unknown kind '$kind'" >&2
      status=1
      ;;
  esac
done <"$table"
exit $status
