# Sourced by the scripts that write figures into docs/: splice_markers DOC KIND NAME FILE
# replaces what stands between the lines <!-- KIND:NAME --> and <!-- /KIND:NAME --> of DOC
# with FILE's lines. Fails, saying why, unless DOC has exactly one of each line; text outside
# the markers is never touched.
splice_markers() {
  local doc=$1 kind=$2 name=$3 file=$4 open close
  open="<!-- $kind:$name -->"
  close="<!-- /$kind:$name -->"
  if [ "$(grep -cxF "$open" "$doc")" != 1 ] || [ "$(grep -cxF "$close" "$doc")" != 1 ]; then
    echo "$doc needs one line $open and one line $close" >&2
    return 1
  fi
  awk -v first="$open" -v last="$close" -v file="$file" '
    $0 == first { print; while ((getline line < file) > 0) print line; skipping = 1; next }
    $0 == last { skipping = 0 }
    !skipping { print }
  ' "$doc" >"$file.doc"
  mv "$file.doc" "$doc"
}
