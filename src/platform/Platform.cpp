// Our layers over outside components.
