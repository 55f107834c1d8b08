// Schema and company session.
