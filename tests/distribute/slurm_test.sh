#!/usr/bin/env bash
# A hill fought as a Slurm job array on a one-node cluster that this script
# starts (munged, slurmctld and slurmd on this machine, no systemd or cgroups),
# each task one shard, and a dependent job merging them: the same JSON as one
# run. Exits 77 (skipped) with the reason where the cluster cannot start.
# Usage: slurm_test.sh HILL WARRIOR...
source "$(dirname "$0")/common.sh"
skip() {
  echo "SKIPPED: $*"
  exit 77
}
for tool in munged slurmctld slurmd sbatch scontrol sinfo; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup.sh installs slurmctld, slurmd, slurm-client and munge)"
done
[ "$(id -u)" -eq 0 ] || skip "slurmd must run as root to start jobs"

# Ends the daemon whose pid file is FILE and waits until it is gone, so that
# its folders can be removed.
stop() {
  local pid
  pid=$(cat "$1" 2>/dev/null) || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 100); do
    case $(ps -o stat= -p "$pid" 2>/dev/null) in "" | Z*) return 0 ;; esac
    sleep 0.1
  done
}

# A port nobody listens on, from a range of our own.
free_port() {
  local port
  for _ in $(seq 50); do
    port=$((20000 + RANDOM % 20000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return; }
  done
  return 1
}

run=$WORK/slurm
mkdir -p "$run"/{munge,spool,state}
chmod 700 "$run/munge"
head -c 1024 /dev/urandom >"$run/munge/munge.key"
chmod 400 "$run/munge/munge.key"
munged --key-file="$run/munge/munge.key" --socket="$run/munge/socket" \
  --pid-file="$run/munge/pid" --log-file="$run/munge/log" --seed-file="$run/munge/seed" -f ||
  skip "munged does not start: $(tail -3 "$run/munge/log" 2>/dev/null)"
cleanups+=("stop '$run/munge/pid'")

host=$(hostname -s)
ctld_port=$(free_port)
slurmd_port=$(free_port)
cat >"$run/slurm.conf" <<CONF
ClusterName=skarmix
SlurmctldHost=$host(127.0.0.1)
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$run/munge/socket
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
StateSaveLocation=$run/state
SlurmdSpoolDir=$run/spool
SlurmctldPidFile=$run/slurmctld.pid
SlurmdPidFile=$run/slurmd.pid
SlurmctldLogFile=$run/slurmctld.log
SlurmdLogFile=$run/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
SchedulerType=sched/builtin
MpiDefault=none
ReturnToService=2
NodeName=$host NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=hill Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$run/slurm.conf
slurmctld -i || skip "slurmctld does not start: $(tail -3 "$run/slurmctld.log" 2>/dev/null)"
cleanups+=("stop '$run/slurmctld.pid'")
slurmd || skip "slurmd does not start: $(tail -3 "$run/slurmd.log" 2>/dev/null)"
cleanups+=("stop '$run/slurmd.pid'")
for _ in $(seq 50); do
  sinfo -h -o %t 2>/dev/null | grep -qx idle && break
  sleep 0.2
done
sinfo -h -o %t | grep -qx idle ||
  skip "the node does not come up: $(sinfo 2>&1 | tail -2) $(tail -3 "$run/slurmd.log")"

# The job array and its merge, as the README shows them.
cd "$WORK"
printf -v warriors ' %q' "${WARRIORS[@]}"
printf -v settings ' %q' "${SETTINGS[@]}"
array=$(sbatch --parsable --array=1-4 --output=task%a.log \
  --wrap "$HILL$settings --shard \$SLURM_ARRAY_TASK_ID/4 --results shard\$SLURM_ARRAY_TASK_ID.jsonl$warriors")
timeout 300 sbatch --wait --dependency=afterok:"$array" --kill-on-invalid-dep=yes --output=merge.log \
  --wrap "$HILL merge --format json shard*.jsonl >slurm.json" || {
  echo "the merge job failed:"
  cat task*.log merge.log 2>/dev/null | head -20
  exit 1
}
cmp -s single.json slurm.json || {
  echo "Slurm's merged shards differ from one run:"
  diff single.json slurm.json | head -20
  exit 1
}
echo "four Slurm tasks merged equal one run"
