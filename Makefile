# QX: every command does its own set-up on a fresh machine.
#   make build   set up the machine, build everything into build/bin/
#   make run     build, then run the savegame editor
#   make test    build, then run every test
#   make bench   build, then run the benchmarks
#   make contacts build, then run the sample contacts manager
#   make install / make uninstall    QX (qxc, runtime, plug-ins, docs,
#                examples) under $(DESTDIR)$(PREFIX); install-editor and
#                uninstall-editor do the same for the savegame editor
#   make deb     build, then the Debian packages in build/deb/
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: setup build run test bench contacts clean install uninstall install-editor uninstall-editor deb
setup:
	@BUILD=$(BUILD) bash scripts/setup

# Configuring prints its status lines on stdout (dropped) and its warnings
# and errors on stderr (shown).
build: setup
	@cmake -S . -B $(BUILD)/host -G Ninja -DQX_TARGET=host >/dev/null
	@cmake --build $(BUILD)/host -j $(JOBS)
	@cmake -S . -B $(BUILD)/i386 -G Ninja -DQX_TARGET=i386 >/dev/null
	@cmake --build $(BUILD)/i386 -j $(JOBS)

run: build
	@BUILD=$(BUILD) bash scripts/run-editor

test: build
	@bash scripts/run-tests $(BUILD)

# The sample application keeps contacts.db beside it in build/contacts-run/.
contacts: build
	@mkdir -p $(BUILD)/contacts-run
	@$(BUILD)/bin/qxc build examples/contacts/contacts.qxp -o $(BUILD)/contacts-run/contacts
	@cd $(BUILD)/contacts-run && ./contacts

bench: build
	@bash scripts/run-benchmarks $(BUILD)

install: build
	@PREFIX=$(PREFIX) DESTDIR=$(DESTDIR) BUILD=$(BUILD) bash scripts/install qx

uninstall:
	@PREFIX=$(PREFIX) DESTDIR=$(DESTDIR) bash scripts/uninstall qx

install-editor: build
	@PREFIX=$(PREFIX) DESTDIR=$(DESTDIR) BUILD=$(BUILD) bash scripts/install vsk-editor

uninstall-editor:
	@PREFIX=$(PREFIX) DESTDIR=$(DESTDIR) bash scripts/uninstall vsk-editor

deb: build
	@bash scripts/make-deb $(BUILD)

clean:
	rm -rf $(BUILD)
