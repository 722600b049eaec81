# Configuration model and language texts: setup_portable (no Windows call) and setup_config.
