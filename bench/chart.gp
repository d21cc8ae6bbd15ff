# The chart of scripts/bench: first-page times (box: quartiles, whiskers:
# min and max, bar: median) and median repaint times per screen size.
# gnuplot -e "dir='out/bench'" bench/chart.gp
set terminal pngcairo size 1200,520 font "Liberation Sans,10" noenhanced
set output dir.'/bench.png'
set multiplot layout 1,2
set style fill solid 0.35 border -1
set grid ytics

set title 'Time to the first page (1024x768, one Wine session)'
set ylabel 'ms from CreateProcess'
set xrange [-0.6:3.6]
set yrange [0:*]
set boxwidth 0.5
plot dir.'/firstpage.dat' using 1:6:4:5:7:xtic(2) with candlesticks whiskerbars 0.5 lc rgb '#3b7dd8' notitle, \
     '' using 1:3:3:3:3 with candlesticks lw 3 lc rgb '#000000' notitle, \
     '' using ($1+0.3):3:(sprintf('%.0f', $3)) with labels left notitle

set title 'Median full repaint, from InvalidateRect to the end of WM_PAINT'
set ylabel 'ms per repaint (log)'
# Count the screens before the log scale and ranges apply to the stats.
set autoscale
stats dir.'/repaint.dat' using 1 nooutput
set logscale y
set yrange [0.5:*]
set xrange [-0.6:STATS_max + 0.6]
set key top left
# Bars: medians; error bars: quartiles.
plot dir.'/repaint.dat' using ($1-0.15):3:4:5:(0.13):xtic(2) with boxerrorbars lc rgb '#c0392b' title 'backdrop', \
     '' using ($1+0.15):6:7:8:(0.13) with boxerrorbars lc rgb '#27ae60' title 'information page with its controls', \
     16.7 with lines dt 2 lc rgb '#000000' title '16.7 ms (one frame at 60 Hz)'
unset multiplot
