<?xml version="1.0" encoding="UTF-8"?>
<!-- Fattura elettronica (formato 1.1): the shared invoice rendering under its own title. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="FatturaComune.xsl"/>
  <xsl:variable name="titolo">Fattura elettronica (formato 1.1)</xsl:variable>
</xsl:stylesheet>
