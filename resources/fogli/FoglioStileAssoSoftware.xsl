<?xml version="1.0" encoding="UTF-8"?>
<!-- The local sheet that the address of the third-party invoice stylesheet
     (a setting) stands for: the shared invoice rendering. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="FatturaComune.xsl"/>
  <xsl:variable name="titolo">Fattura elettronica</xsl:variable>
</xsl:stylesheet>
