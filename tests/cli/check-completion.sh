#!/usr/bin/env bash
# Runs the bash completion of vantiro-cli in bash as the shell would on a Tab: COMP_WORDS split as
# bash splits them (at "=" too), the tool named by its path in the build; then types lines into a
# real interactive bash (in tmux) and checks what Tab made of them, quoting and all.
#   check-completion.sh COMPLETION_SCRIPT TOOL DATA_DIR
set -uo pipefail
script=$(realpath "$1") tool=$(realpath "$2") data=$(realpath "$3")
failures=0

# shellcheck source=/dev/null
source "$script"
complete -p vantiro-cli >/dev/null || { echo "FAIL: the script registers no completion for vantiro-cli"; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$data/Default_VANTIRO.vantiro" "$scratch/site.vantiro"
touch "$scratch/site-log.csv"
mkdir "$scratch/folder"
touch "$scratch/Care home.csv" "$scratch/folder/inner.vantiro"
cd "$scratch" || exit 1

# expect "WORD..." CANDIDATE...: Tab after the words (the last one the word being typed) offers
# exactly the candidates, in any order. "~" in a word stands for a space in it.
expect()
{
    local -a words
    read -r -a words <<<"$1"
    words=("${words[@]//\~/ }")
    shift
    COMP_WORDS=("$tool" "${words[@]}")
    [[ $1 == '<empty>' ]] && { COMP_WORDS+=(''); shift; }
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _vantiro_cli
    local got wanted
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort)
    wanted=$(printf '%s\n' "$@" | sort)
    if [[ $got != "$wanted" ]]; then
        echo "FAIL: vantiro-cli ${words[*]}<Tab>"
        diff <(echo "$wanted") <(echo "$got") | sed 's/^/    /'
        failures=$((failures + 1))
    fi
}

commands=(show diff set parameters check-language ports qmv read write change-id sheet report series)
alarm_texts=('No\ alarm' 'Assistance\ call' 'Emergency\ call' 'Technical\ alarm' 'Battery\ low' 'Radio\ test'
             'Fire\ alarm' 'Presence')
expect '' '<empty>' "${commands[@]}"
expect 'se' set series
expect 'ch' check-language change-id
expect '-' --language --help --version
expect "--language $data/Deutsch-1031.lang sh" show sheet
expect 'show s' site-log.csv site.vantiro
expect 'report s' site-log.csv site.vantiro
expect 'report C' 'Care home.csv'
expect 'report f' folder
expect 'report site-log.csv --' --output --site --technician --language --help
expect 'report site-log.csv --site ' '<empty>'
expect 'report site-log.csv --technician Max --output s' site-log.csv site.vantiro
expect 'read --output s' site-log.csv site.vantiro
expect 'read --' --output --base --port --timeout --trace --language --help
expect 'qmv --t' --timeout --trace
# A command's options before it, values and all.
expect '--json sh' show
expect '--json' '<empty>' show diff set parameters check-language ports qmv series
expect '--json --port /dev/ttyS0' '<empty>' qmv series
expect '--port /dev/ttyS0 qmv --t' --timeout --trace
expect '--trace - --port /dev/ttyS0 read --output s' site-log.csv site.vantiro
expect 'set site.vantiro alarm_type_n' alarm_type_normal=
expect 'set site.vantiro radio_' radio_frequency_band= radio_id_code= radio_test_alarm_interval=
expect 'set site.vantiro alarm_type_normal =' "${alarm_texts[@]}"
expect 'set site.vantiro alarm_type_normal = em' 'Emergency\ call'
expect 'set site.vantiro alarm_type_normal = "Em' 'Emergency call'
expect 'set site.vantiro "alarm_type_normal=Em' 'alarm_type_normal=Emergency call'
# A parameter is offered once.
expect 'set site.vantiro alarm_type_normal = 1 alarm_type_' alarm_type_battery= alarm_type_radio_test=
expect 'set site.vantiro product_type = VANTIRO\~P' 'VANTIRO\ Push\ Button' 'VANTIRO\ Pendant' 'VANTIRO\ Pull\ Cord'
expect "set site.vantiro --language $data/Deutsch-1031.lang alarm_type_normal = Not" Notruf
expect "--language = $data/Deutsch-1031.lang set site.vantiro send_all_bursts_always = J" Ja
expect 'set site.vantiro radio_id_code = ' '<empty>'
expect 'change-id ' '<empty>'
expect 'series s' site-log.csv site.vantiro
expect 'series site.vantiro --first-id 0100 --log s' site-log.csv site.vantiro
expect 'series site.vantiro --count ' '<empty>'
expect 'series site.vantiro --re' --read-back

# typed "LINE" "AFTER": LINE typed into an interactive bash and Tab pressed; the line then reads
# AFTER ("$" marks its end, so that a space after a completion shows).
typed()
{
    tmux -S "$scratch/tmux" send-keys -l "$1"
    tmux -S "$scratch/tmux" send-keys Tab C-x C-l
    if ! timeout 20 tmux -S "$scratch/tmux" wait-for line; then
        echo "FAIL: no answer from the interactive bash to $1<Tab>"
        failures=$((failures + 1))
        return
    fi
    local got
    got=$(tail -n 1 "$scratch/lines")
    if [[ $got\$ != "$2" ]]; then
        echo "FAIL: $1<Tab> gave \"$got\", not \"${2%\$}\""
        failures=$((failures + 1))
    fi
}

# Ctrl+X Ctrl+L writes the line typed so far and empties it, then says so on a tmux channel.
mkdir "$scratch/bin"
ln -s "$tool" "$scratch/bin/vantiro-cli"
cat >"$scratch/bashrc" <<RC
PS1='\$ '
HISTFILE=/dev/null
PATH=$scratch/bin:\$PATH
bind 'set bell-style none'
bind -x '"\\C-x\\C-l": printf "%s\\n" "\$READLINE_LINE" >>"$scratch/lines"; READLINE_LINE=; tmux -S "$scratch/tmux" wait-for -S line'
source "$script"
cd "$scratch"
tmux -S "$scratch/tmux" wait-for -S ready
RC
if ! command -v tmux >/dev/null; then
    echo "FAIL: tmux is missing (scripts/setup.sh installs it)"
    exit 1
fi
trap 'tmux -S "$scratch/tmux" kill-server 2>/dev/null; rm -rf "$scratch"' EXIT
INPUTRC=/dev/null TERM=${TERM:-xterm} tmux -S "$scratch/tmux" -f /dev/null new-session -d -x 200 -y 20 \
    "bash --noprofile --rcfile '$scratch/bashrc' -i"
if timeout 20 tmux -S "$scratch/tmux" wait-for ready; then
    typed 'vantiro-cli report Car' 'vantiro-cli report Care\ home.csv $'
    typed 'vantiro-cli report "Car' 'vantiro-cli report "Care home.csv" $'
    typed "vantiro-cli report 'Car" "vantiro-cli report 'Care home.csv' \$"
    typed 'vantiro-cli report Care\ h' 'vantiro-cli report Care\ home.csv $'
    typed 'vantiro-cli show fol' 'vantiro-cli show folder/$'
    typed 'vantiro-cli show folder/' 'vantiro-cli show folder/inner.vantiro $'
    typed 'vantiro-cli sheet site.vantiro --output Car' 'vantiro-cli sheet site.vantiro --output Care\ home.csv $'
    typed 'vantiro-cli --output=fol' 'vantiro-cli --output=folder/$'
    typed 'vantiro-cli set site.vantiro alarm_type_normal=Em' 'vantiro-cli set site.vantiro alarm_type_normal=Emergency\ call $'
    typed 'vantiro-cli set site.vantiro alarm_type_normal="Em' 'vantiro-cli set site.vantiro alarm_type_normal="Emergency call" $'
    typed 'vantiro-cli set site.vantiro "alarm_type_normal=Em' 'vantiro-cli set site.vantiro "alarm_type_normal=Emergency call" $'
    typed 'vantiro-cli set site.vantiro max_short_tx=1 max_sh' 'vantiro-cli set site.vantiro max_short_tx=1 max_sh$'
    typed 'vantiro-cli --json she' 'vantiro-cli --json she$'
else
    echo "FAIL: the interactive bash did not start"
    failures=$((failures + 1))
fi

[[ $failures -eq 0 ]] || { echo "$failures completion(s) wrong"; exit 1; }
echo "every completion as expected"
