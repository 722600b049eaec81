# Registry, file types, uninstall registration, shortcuts and the install pass.
