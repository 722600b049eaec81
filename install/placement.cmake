# Logs, archive, file and folder placement: install_portable and install_engine.
