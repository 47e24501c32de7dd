# Shared by the CPU benchmarks' summaries (bench/cpu.sh, bench/wayland_cpu.sh):
# v[name, key, round] holds the figures of each run, rounds how many rounds
# there were.

# The median of a figure over the rounds that have it; 0 when none does.
function median(name, key,    a, n, i, j, t) {
  n = 0
  for (i = 1; i <= rounds; i++) if ((name, key, i) in v) a[++n] = v[name, key, i]
  for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
  return n ? (n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2) : 0
}

function ratio(a, b) { return b > 0 ? sprintf("%.2f", a / b) : "-" }
