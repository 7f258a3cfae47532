# The package check's second stage: the package $package as Debian's tools
# read it: lintian, hardening-check, man and AppStream. Sourced by
# scripts/check-package.sh, whose work and package it uses.
# shellcheck disable=SC2154

lint() {
    unpacked=$work/unpacked
    dpkg-deb --extract "$package" "$unpacked"
    runLintian
    checkHardening
    checkManualPage
    checkAppStream
}

runLintian() {
    echo "--- lintian --pedantic (any E: or W: fails)"
    # Debian 13's lintian also validates the AppStream metainfo, and warns at
    # the one warning let through below (no home page); the metainfo is
    # validated there, so lintian's summary of it is left out here.
    local suppressed=() knownTags
    knownTags=$(lintian-explain-tags --list-tags 2>/dev/null || true)
    if grep -q -x appstream-metadata-validation-failed <<<"$knownTags"; then
        suppressed=(--suppress-tags appstream-metadata-validation-failed)
    fi
    TMPDIR=$work lintian --pedantic "${suppressed[@]}" "$package" |
        tee build/package/lintian.log
    if grep -q -E '^[EW]: ' build/package/lintian.log; then
        echo "lintian found errors or warnings" >&2
        return 1
    fi
}

checkHardening() {
    echo "--- hardening-check (any \"no\" fails)"
    # Each of the last two checks looks for one architecture's mark: control
    # flow integrity for amd64's, branch protection (Debian 13's tool) for
    # arm64's; the other architecture's is skipped. A binary gets amd64's mark
    # only when every object it is linked from has it, and the C start files
    # (Scrt1.o) of Debian 12 and 13 do not, so there no program can pass and
    # that check is skipped too.
    local skip=() architecture startFileNotes options
    architecture=$(dpkg-architecture -qDEB_HOST_ARCH)
    startFileNotes=$(readelf -n "$(g++ -print-file-name=Scrt1.o)")
    if [ "$architecture" != amd64 ] || [[ $startFileNotes != *"x86 feature: IBT, SHSTK"* ]]; then
        echo "(control flow integrity not checked: not amd64, or its Scrt1.o is unmarked here)"
        skip+=(--nocfprotection)
    fi
    options=$(hardening-check --help 2>&1 || true)
    if [ "$architecture" != arm64 ] && [[ $options == *--nobranchprotection* ]]; then
        echo "(branch protection not checked: an arm64 mark, and this is $architecture)"
        skip+=(--nobranchprotection)
    fi
    hardening-check "${skip[@]}" "$unpacked/usr/bin/scooter-viewer" | tee build/package/hardening.log
    if grep ': no' build/package/hardening.log | grep -q -v '(ignored)$'; then
        echo "hardening-check found a protection missing" >&2
        return 1
    fi
}

checkManualPage() {
    echo "--- the manual page (man --warnings is silent)"
    local warnings
    warnings=$(man --warnings -l "$unpacked/usr/share/man/man1/scooter-viewer.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$warnings"; return 1; }
}

checkAppStream() {
    echo "--- AppStream: the metainfo validates, and composes to one component with icons"
    local metainfo=("$unpacked"/usr/share/metainfo/*.metainfo.xml)
    if [ ${#metainfo[@]} -ne 1 ] || [ ! -f "${metainfo[0]}" ]; then
        echo "the package installs no single metainfo file" >&2
        return 1
    fi
    # Errors fail appstreamcli itself; warnings are failed on here.
    # AppStream 1.0 (Debian 13) warns that there is no home page: the project
    # has none yet, and that warning alone is let through.
    appstreamcli validate --pedantic --no-net "${metainfo[0]}" >build/package/appstream.log 2>&1 ||
        true
    cat build/package/appstream.log
    if grep -E '^[EW]: ' build/package/appstream.log | grep -q -v ': url-homepage-missing$'; then
        echo "appstreamcli found warnings" >&2
        return 1
    fi
    local composed=$work/composed catalog components icons iconFiles
    appstreamcli compose --no-net --origin=scooter-viewer --result-root="$composed" "$unpacked" \
        >"$work/compose.log" 2>&1 || { cat "$work/compose.log"; return 1; }
    catalog=$(find "$composed" -name 'scooter-viewer.xml.gz')
    components=$(zcat "$catalog" | grep -c '<component ' || true)
    icons=$(zcat "$catalog" | grep -c '<icon type="cached"' || true)
    iconFiles=$(find "$composed" -path '*/icons/*' -name '*.png' | wc -l)
    echo "catalog: $components component, $icons cached icons, $iconFiles icon files"
    if [ "$components" -ne 1 ] || [ "$icons" -eq 0 ] || [ "$iconFiles" -ne "$icons" ]; then
        cat "$work/compose.log"
        zcat "$catalog"
        echo "the composed catalog is not one component with its icons" >&2
        return 1
    fi
}
