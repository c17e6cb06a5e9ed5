/* Starts a program and waits, on the X server, for the map event of its top-level window with a
 * given title; then waits until the program's main thread is idle and reads its cost.
 *
 * Usage: mapwait [-C start-folder] [-t timeout-ms] TITLE-PART PROGRAM [ARG...]
 * Prints one line: map_ms=<start to map> cpu_ms=<main-thread CPU when idle> hwm_kb=<VmHWM>
 * The program is then ended with SIGTERM. Exit status 1 when the window never appears.
 *
 * The root window's substructure events are selected before the program starts, so no map is
 * missed; with no window manager running, a top-level window is a child of the root. */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

/* The main thread's CPU time in ms: the scheduler's nanosecond count when the kernel keeps it,
 * else user plus system ticks. */
static double MainThreadCpuMs(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task/%d/schedstat", (int)pid, (int)pid);
    FILE *f = fopen(path, "r");
    if (f) {
        unsigned long long ns = 0;
        const int n = fscanf(f, "%llu", &ns);
        fclose(f);
        if (n == 1)
            return ns / 1e6;
    }
    snprintf(path, sizeof path, "/proc/%d/task/%d/stat", (int)pid, (int)pid);
    f = fopen(path, "r");
    if (!f)
        return -1;
    char buf[1024];
    const size_t len = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[len] = 0;
    const char *p = strrchr(buf, ')');
    unsigned long utime = 0, stime = 0;
    if (!p || sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2)
        return -1;
    return (utime + stime) * 1000.0 / sysconf(_SC_CLK_TCK);
}

static long VmHwmKb(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE *f = fopen(path, "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    while (fgets(line, sizeof line, f))
        if (sscanf(line, "VmHWM: %ld", &kb) == 1)
            break;
    fclose(f);
    return kb;
}

/* The window's title in UTF-8 (_NET_WM_NAME, else WM_NAME); the caller frees it. */
static char *Title(Display *dpy, Window w) {
    Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    if (XGetWindowProperty(dpy, w, netName, 0, 4096, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data && type == utf8) {
        char *out = strdup((char *)data);
        XFree(data);
        return out;
    }
    if (data)
        XFree(data);
    char *name = NULL;
    if (XFetchName(dpy, w, &name) && name) {
        char *out = strdup(name);
        XFree(name);
        return out;
    }
    return strdup("");
}

static int IgnoreXErrors(Display *dpy, XErrorEvent *e) {
    (void)dpy;
    (void)e;
    return 0; /* a window may be gone before its title is read */
}

int main(int argc, char **argv) {
    const char *folder = NULL;
    double timeoutMs = 20000;
    int opt;
    while ((opt = getopt(argc, argv, "+C:t:")) != -1) {
        if (opt == 'C')
            folder = optarg;
        else if (opt == 't')
            timeoutMs = atof(optarg);
        else
            return 2;
    }
    if (argc - optind < 2) {
        fprintf(stderr, "usage: mapwait [-C folder] [-t timeout-ms] TITLE-PART PROGRAM [ARG...]\n");
        return 2;
    }
    const char *titlePart = argv[optind];
    char **command = argv + optind + 1;

    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "mapwait: no X display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreXErrors);
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);

    const double start = NowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        if (folder && chdir(folder) != 0) {
            perror("mapwait: chdir");
            _exit(127);
        }
        execvp(command[0], command);
        perror("mapwait: exec");
        _exit(127);
    }

    double mapped = -1;
    struct pollfd pfd = {ConnectionNumber(dpy), POLLIN, 0};
    while (mapped < 0) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type != MapNotify || mapped >= 0)
                continue;
            const double at = NowMs();
            char *title = Title(dpy, ev.xmap.window);
            if (strstr(title, titlePart))
                mapped = at - start;
            free(title);
        }
        if (mapped >= 0)
            break;
        const double left = timeoutMs - (NowMs() - start);
        int status;
        if (left <= 0 || waitpid(pid, &status, WNOHANG) == pid) {
            fprintf(stderr, "mapwait: no window titled \"%s\"\n", titlePart);
            kill(pid, SIGKILL);
            waitpid(pid, NULL, 0);
            return 1;
        }
        poll(&pfd, 1, left < 50 ? (int)left : 50);
    }

    /* Idle: the main thread's CPU time grows by less than 1 ms over 200 ms (a caret's blink
     * costs far less). */
    double cpu = MainThreadCpuMs(pid);
    double quietSince = NowMs();
    while (NowMs() - quietSince < 200 && NowMs() - start < timeoutMs) {
        usleep(20000);
        const double now = MainThreadCpuMs(pid);
        if (now - cpu >= 1.0)
            quietSince = NowMs();
        cpu = now;
    }
    const long hwm = VmHwmKb(pid);
    printf("map_ms=%.1f cpu_ms=%.1f hwm_kb=%ld\n", mapped, cpu, hwm);
    fflush(stdout);

    kill(pid, SIGTERM);
    const double endBy = NowMs() + 5000;
    int status;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (NowMs() > endBy) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        usleep(10000);
    }
    XCloseDisplay(dpy);
    return 0;
}
